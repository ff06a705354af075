# cmake -DSOURCE_DIR=... -P this
# Fails unless each folder of the program includes headers of its own and of the layers below it
# only, so that no folder uses one above it, nor one beside it in its own layer.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The layers from the bottom up; the folders of one layer are listed with commas between them.
set(layers platform engine panel "scenefile,export" gestures actions commandline program)

# Which folder holds each header, and in which layer.
set(level 0)
foreach(layer IN LISTS layers)
  string(REPLACE "," ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
      message(FATAL_ERROR "the layer's folder ${folder} is missing")
    endif()
    set(level_of_${folder} ${level})
    file(GLOB headers RELATIVE "${SOURCE_DIR}/${folder}" "${SOURCE_DIR}/${folder}/*.h"
      "${SOURCE_DIR}/${folder}/*.inc")
    foreach(header IN LISTS headers)
      if(DEFINED folder_of_${header})
        message(FATAL_ERROR "${header} is both in ${folder_of_${header}}/ and in ${folder}/")
      endif()
      set(folder_of_${header} ${folder})
    endforeach()
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

set(wrong)
foreach(layer IN LISTS layers)
  string(REPLACE "," ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    file(GLOB sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.inc"
      "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
        if(NOT DEFINED folder_of_${header})
          continue() # a header of Qt's code generators, or of the build
        endif()
        set(used ${folder_of_${header}})
        if(NOT used STREQUAL folder AND NOT level_of_${used} LESS level_of_${folder})
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
          list(APPEND wrong "${shown} includes ${used}/${header}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " wrong)
  message(FATAL_ERROR "folders that use one above or beside them:\n  ${wrong}")
endif()
