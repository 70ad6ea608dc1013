/*
 * Builds a ZIP archive in a memory buffer and, as a separate step, writes bytes to disk.
 * PackArchive takes one ArchiveInMemory through adding the members, setting the comment and
 * closing. libzip reads and compresses the members only at the close, so their bytes must stay
 * alive and unchanged until then. A failed libzip step is thrown as a BuildError.
 */
#include "tools/data_builder/zip_packer.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/data_builder/build_error.h"

namespace databuild {
namespace {

// 2024-01-01 00:00:00 in MS-DOS form.
constexpr zip_uint16_t kDosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
// -rw-r--r-- for unzip on Unix.
constexpr zip_uint32_t kUnixAttributes = 0100644u << 16;

std::string LibzipError(zip_error_t* e) {
  const std::string s = zip_error_strerror(e);
  zip_error_fini(e);
  return s;
}

class ArchiveInMemory {
 public:
  ArchiveInMemory() {
    zip_error_t err;
    zip_error_init(&err);
    buffer_ = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!buffer_) throw BuildError("libzip: " + LibzipError(&err));
    // zip_open_from_source takes over one reference on success and drops it when the archive
    // closes. This second one keeps the buffer alive for Close to read back.
    zip_source_keep(buffer_);
    archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &err);
    if (!archive_) {
      zip_source_free(buffer_);
      throw BuildError("libzip: " + LibzipError(&err));
    }
  }
  ~ArchiveInMemory() {
    if (archive_) zip_discard(archive_);
    if (buffer_) zip_source_free(buffer_);
  }
  ArchiveInMemory(const ArchiveInMemory&) = delete;
  ArchiveInMemory& operator=(const ArchiveInMemory&) = delete;

  void Add(const Member& m) {
    zip_source_t* src = zip_source_buffer(archive_, m.bytes.data(), m.bytes.size(), 0);
    if (!src) Fail(m.name);
    // Success hands src to the archive; failure leaves it to be freed here. Without
    // ZIP_FL_OVERWRITE a duplicate name is a failure.
    const zip_int64_t index = zip_file_add(archive_, m.name.c_str(), src, ZIP_FL_ENC_GUESS);
    if (index < 0) {
      zip_source_free(src);
      Fail(m.name);
    }
    const zip_uint64_t i = zip_uint64_t(index);
    // A member of 256 bytes is stored, one of 257 is deflated at level 9.
    const bool store = m.bytes.size() <= kStoreAtMostBytes;
    if (zip_set_file_compression(archive_, i, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 9) < 0 ||
        zip_file_set_dostime(archive_, i, kDosTime, kDosDate, 0) < 0 ||
        zip_file_set_external_attributes(archive_, i, 0, ZIP_OPSYS_UNIX, kUnixAttributes) < 0 ||
        zip_file_extra_field_delete(archive_, i, ZIP_EXTRA_FIELD_ALL, ZIP_FL_CENTRAL | ZIP_FL_LOCAL) < 0)
      Fail(m.name);
  }

  void SetComment(const std::string& comment) {
    // The ZIP format holds this length in 16 bits; without the check the cast would turn 65536
    // into 0.
    if (comment.size() > 0xFFFF) throw BuildError("archive comment too long");
    if (zip_set_archive_comment(archive_, comment.data(), zip_uint16_t(comment.size())) < 0) Fail("(comment)");
  }

  std::vector<uint8_t> Close() {
    if (zip_close(archive_) < 0) Fail("(closing)");
    // A successful zip_close has freed the handle, so the destructor must not discard it. After a
    // failed one the handle is still valid for Fail and the destructor.
    archive_ = nullptr;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer_, &st) < 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(buffer_) < 0)
      throw BuildError("libzip: cannot read back the archive");
    std::vector<uint8_t> bytes(size_t(st.size));
    const zip_int64_t got = zip_source_read(buffer_, bytes.data(), bytes.size());
    zip_source_close(buffer_);
    if (got < 0 || zip_uint64_t(got) != st.size) throw BuildError("libzip: short read of the archive");
    return bytes;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw BuildError("libzip: " + what + ": " + zip_strerror(archive_));
  }
  zip_source_t* buffer_ = nullptr;
  zip_t* archive_ = nullptr;
};

}  // namespace

std::vector<uint8_t> PackArchive(const std::vector<Member>& members, const std::string& comment) {
  ArchiveInMemory a;
  for (const Member& m : members) a.Add(m);
  a.SetComment(comment);
  return a.Close();
}

void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Placed beside the target, so the rename stays within one directory. The inner block closes the
  // stream before the rename.
  const std::string tmp = path + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw BuildError(tmp + ": cannot be written");
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw BuildError(tmp + ": write failed");
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::remove(tmp.c_str());
    throw BuildError(path + ": " + ec.message());
  }
}

}  // namespace databuild
