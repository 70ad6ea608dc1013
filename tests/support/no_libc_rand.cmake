# Fails when the module library references the C library's generators: the
# module's randomness must come from Rand/SRand so that it repeats on every
# machine. Run as: cmake -DNM=... -DLIBRARY=... -P no_libc_rand.cmake
execute_process(COMMAND ${NM} -u ${LIBRARY} OUTPUT_VARIABLE undefined RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "U (rand|srand|rand_r|random|srandom|drand48|lrand48|mrand48)\n"
       found "${undefined}\n")
if(found)
  message(FATAL_ERROR "the module calls the C library's generator: ${found}")
endif()
