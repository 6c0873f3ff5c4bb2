# Cross-building for 64-bit ARM (the CPU of TV boxes) on a Debian machine with the cross tool-chain
# (crossbuild-essential-arm64) and the :arm64 libraries installed side by side (Debian multiarch).
# Programs the build runs (the asset generator) and the tests run under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of the target")
find_program(GAPRUSH_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
# A program that hangs under emulation is killed rather than left spinning (see ./dev cross).
set(CMAKE_CROSSCOMPILING_EMULATOR "timeout;-s;KILL;60;${GAPRUSH_QEMU_AARCH64};-L;/usr/aarch64-linux-gnu")
# Only the target's libraries and headers, never the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu /usr/lib/jvm)
