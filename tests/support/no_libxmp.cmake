# Fails when the module library uses libxmp, which only the tests and the
# benchmark may use (as the reference player): neither a symbol it calls nor
# a library it is linked with may come from it.
# Run as: cmake -DNM=... -DLIBRARY=... -DLINKS=... -P no_libxmp.cmake
execute_process(COMMAND ${NM} -u ${LIBRARY} OUTPUT_VARIABLE undefined RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "U xmp_[a-z_]+" found "${undefined}")
if(found)
  message(FATAL_ERROR "the module calls libxmp: ${found}")
endif()
if(LINKS MATCHES "xmp")
  message(FATAL_ERROR "the module is linked with libxmp: ${LINKS}")
endif()
