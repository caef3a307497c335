# OpenSubdiv, the optional reference that tests and benchmarks compare our
# subdivision against. Debian's package config names static libraries the
# package does not ship, so find_package(OpenSubdiv CONFIG) stops the whole
# configure there; the header and the shared library are looked up directly.
# Defines the target vanto_opensubdiv (carrying VANTO_HAVE_OPENSUBDIV=1) and
# sets OpenSubdiv_FOUND.
find_path(OPENSUBDIV_INCLUDE_DIR opensubdiv/far/topologyRefinerFactory.h)
find_library(OPENSUBDIV_CPU_LIBRARY NAMES osdCPU)
if(OPENSUBDIV_INCLUDE_DIR AND OPENSUBDIV_CPU_LIBRARY)
  set(OpenSubdiv_FOUND TRUE)
  if(NOT TARGET vanto_opensubdiv)
    add_library(vanto_opensubdiv INTERFACE)
    target_include_directories(vanto_opensubdiv SYSTEM INTERFACE ${OPENSUBDIV_INCLUDE_DIR})
    target_link_libraries(vanto_opensubdiv INTERFACE ${OPENSUBDIV_CPU_LIBRARY})
    target_compile_definitions(vanto_opensubdiv INTERFACE VANTO_HAVE_OPENSUBDIV=1)
  endif()
else()
  set(OpenSubdiv_FOUND FALSE)
endif()
