# Every outside library comes from a Debian 12 package (see tools/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

if(FELT_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(FELT_BENCH)
  find_package(benchmark REQUIRED)
endif()
