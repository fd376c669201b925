#pragma once
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ll::test {

// A disk of its own for a test: a small tmpfs mounted on a fresh folder, that the test can fill
// to the last byte and free again, or turn read-only. Mounting needs the right to mount (root in
// the build container); where that is missing, `mounted()` is false and the test skips.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& size = "1m") {
    std::string pattern = (std::filesystem::temp_directory_path() / "ledgeline-disk-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    root_ = pattern;
    const std::string options = "size=" + size + ",mode=0755";
    mounted_ = ::mount("tmpfs", root_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path operator/(const char* name) const { return root_ / name; }

  // Takes every free byte with a file of filler, as another program filling the disk would.
  void Fill() {
    const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {}
    while (::write(fd, block.data(), 1) > 0) {}
    ::close(fd);
  }
  void Free() {
    std::error_code ignored;
    std::filesystem::remove(filler(), ignored);
  }

  // The whole disk read-only from now on, as a folder the player may not write to is.
  bool MakeReadOnly() { return mounted_ && ::mount(nullptr, root_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "") == 0; }

 private:
  std::filesystem::path filler() const { return root_ / ".filler"; }

  std::filesystem::path root_;
  bool mounted_ = false;
};

}  // namespace ll::test
