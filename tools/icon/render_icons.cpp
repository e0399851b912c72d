// noxa-icons OUTDIR: renders the application's icon into OUTDIR/NxN/apps/noxa.png for every size the
// desktop's icon theme gets, at build time, for installing.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/icon.h"
#include "tools/headless/media.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: noxa-icons OUTDIR\n");
    return 2;
  }
  for (int size : kIconSizes) {
    std::string dir =
        std::string(argv[1]) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      fprintf(stderr, "noxa-icons: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
      return 1;
    }
    std::vector<uint32_t> px(size_t(size) * size_t(size));
    icon_pixels(size, px.data());
    std::string err;
    if (!headless::write_png(dir + "/noxa.png", px.data(), size, size, &err)) {
      fprintf(stderr, "noxa-icons: %s\n", err.c_str());
      return 1;
    }
  }
  return 0;
}
