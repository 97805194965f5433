#pragma once
// The one version number: the cover's title, --version and the package take it
// from here (CMakeLists.txt reads this line).
#define FUDEMARU_VERSION "1.31"
