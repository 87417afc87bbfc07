find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

set(OpenGL_GL_PREFERENCE LEGACY)
find_package(OpenGL REQUIRED)
find_package(X11 REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(PNG REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(PORTAUDIO REQUIRED IMPORTED_TARGET portaudio-2.0)
# The codecs' own libraries, which read on past damage where the sound-file library stops.
pkg_check_modules(CODECS REQUIRED IMPORTED_TARGET flac libmpg123 ogg vorbis opus)

# Static and hidden: FFTW's planner is global and not thread-safe, so it can't be shared with a host or with other
# plug-ins.
find_library(FFTW_DOUBLE_LIBRARY libfftw3.a REQUIRED)
find_library(FFTW_FLOAT_LIBRARY libfftw3f.a REQUIRED)
add_library(fftw INTERFACE)
target_link_libraries(fftw INTERFACE ${FFTW_DOUBLE_LIBRARY} ${FFTW_FLOAT_LIBRARY})
target_link_options(fftw INTERFACE LINKER:--exclude-libs=libfftw3.a:libfftw3f.a)

# Shared, so that the host and the plug-in run one event loop.
find_library(FLTK_LIBRARY libfltk.so REQUIRED)

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
