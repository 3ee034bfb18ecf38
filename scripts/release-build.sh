# Sourced by the scripts that use the Release build: installs the packages the
# build needs and configures build/release (or $MORVANE_BUILD_DIR/release),
# the one tree that the plug-ins, tools, tests and benchmark share.
#   release_build TARGET...   builds the given targets (all when none is given)

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${MORVANE_BUILD_DIR:-"$root/build"}
release="$build_root/release"
ccache_launchers=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release "${ccache_launchers[@]}"

release_build()
{
    if (($#)); then
        cmake --build "$release" -j2 --target "$@"
    else
        cmake --build "$release" -j2
    fi
}
