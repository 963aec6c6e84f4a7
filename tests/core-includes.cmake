# Fails when a file of platform/core includes one of our headers from outside platform/core: the
# engine's base depends on nothing above it, and the subsystems and the frame depend on it.
# Run as `cmake -DSOURCE_DIR=<top of the tree> -P core-includes.cmake`.
file(GLOB core_files "${SOURCE_DIR}/platform/core/*")
if(NOT core_files)
  message(FATAL_ERROR "no files in ${SOURCE_DIR}/platform/core")
endif()
set(outside "")
foreach(path ${core_files})
  file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${includes})
    # Our own headers are included with quotes; system and library headers with angle brackets,
    # which may not name a folder of ours either.
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
      if(NOT CMAKE_MATCH_1 MATCHES "^platform/core/[^/]+$")
        list(APPEND outside "${path}: ${line}")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<((platform|app|content|services|ar|media|activities|runner)/[^>]*)>")
      list(APPEND outside "${path}: ${line}")
    endif()
  endforeach()
endforeach()
if(outside)
  list(JOIN outside "\n  " listed)
  message(FATAL_ERROR "platform/core includes headers from outside platform/core:\n  ${listed}")
endif()
