/*
 * Loads a whole file into a string and replaces a file's contents in one step, on plain POSIX
 * calls. Both entry points report failure by returning false with a message in error, and close
 * their descriptor on each path out. Saving first resolves the target through its links, since the
 * temporary file's folder, the mode and the rename all depend on the final name. The order write,
 * fsync, close, rename, folder fsync must stay as it is.
 */
#include "platform/dxf/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

// The file a path finally names, following symbolic links (the path itself when
// it does not exist yet).
std::string ResolveTarget(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    // A link that reports size 0 gets a PATH_MAX buffer. readlink adds no terminator, so the
    // string is built from the returned length.
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    ssize_t n = readlink(p.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) return p;
    std::string link(buf.data(), static_cast<std::size_t>(n));
    // A relative link counts from the folder holding it: /a/b/link pointing to ../c.dxf becomes
    // /a/b/../c.dxf.
    if (!link.empty() && link[0] != '/') {
      auto slash = p.find_last_of('/');
      if (slash != std::string::npos) link = p.substr(0, slash + 1) + link;
    }
    p = link;
  }
  return p;
}

// Read without changing it: umask() can only be queried by setting it, which
// would race with other threads creating files.
mode_t CurrentUmask() {
  int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 022;
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return 022;
  buf[n] = '\0';
  const char* at = std::strstr(buf, "Umask:");
  if (!at) return 022;
  // The field is octal: "Umask: 0027" gives 027, so a new file gets mode 0640.
  return static_cast<mode_t>(std::strtoul(at + 6, nullptr, 8)) & 0777;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + ErrnoText(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + " is not a regular file";
    close(fd);
    return false;
  }
  // A file of exactly the limit, 2 GiB, is still accepted.
  if (static_cast<std::size_t>(st.st_size) > kMaxDrawingFileBytes) {
    error = path + " is too large (" + std::to_string(st.st_size) + " bytes)";
    close(fd);
    return false;
  }
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path + ": " + ErrnoText(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;  // the file shrank while we read
    done += static_cast<std::size_t>(n);
  }
  // Drops the zero bytes left at the end when fewer bytes came than fstat announced.
  bytes.resize(done);
  close(fd);
  return true;
}

bool SaveFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  if (path.empty()) {
    error = "no file name given";
    return false;
  }
  const std::string target = ResolveTarget(path);
  auto slash = target.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) {
    error = path + " names a folder, not a file";
    return false;
  }
  // Sharing the target's folder keeps the rename within one file system; plan.dxf gives
  // .plan.dxf.XXXXXX. mkostemp overwrites the X's in place, hence the writable, terminated copy.
  std::string tmp = (slash == std::string::npos ? std::string() : dir) + "." + base + ".XXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a temporary file in " + dir + ": " + ErrnoText(errno);
    return false;
  }
  auto fail = [&](const std::string& what, int err) {
    error = what + ": " + ErrnoText(err);
    close(fd);
    unlink(name.data());
    return false;
  };

  // mkstemp makes the file private; give it the target's mode, or for a new file
  // what the umask allows.
  struct stat st;
  mode_t mode;
  if (stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode = 0666 & ~CurrentUmask();
  }
  // fchmod ignores the umask, which is why it was applied by hand above.
  if (fchmod(fd, mode) != 0) return fail("cannot set the mode of " + std::string(name.data()), errno);

  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("cannot write " + std::string(name.data()), errno);
    done += static_cast<std::size_t>(n);
  }
  // Without this flush, a crash after the rename could leave the target's name on incomplete data.
  if (fsync(fd) != 0) return fail("cannot flush " + std::string(name.data()), errno);
  // Does not go through fail, which would close the descriptor a second time. errno is saved
  // before unlink can change it.
  if (close(fd) != 0) {
    int err = errno;
    unlink(name.data());
    error = "cannot close " + std::string(name.data()) + ": " + ErrnoText(err);
    return false;
  }
  if (rename(name.data(), target.c_str()) != 0) {
    int err = errno;
    unlink(name.data());
    error = "cannot replace " + target + ": " + ErrnoText(err);
    return false;
  }
  // Make the rename itself durable.
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failure here is ignored, as the target has already been replaced.
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}
