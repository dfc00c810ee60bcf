# Validates every function of a shader library with glslangValidator, compiled exactly as the GL
# backend compiles it (ximo_shader_stages writes the complete stage sources). Run as
#   cmake -DSTAGES=<ximo_shader_stages> -DLIBRARY=<file> -DOUTPUT=<directory>
#         -DGLSLANG=<glslangValidator> -P ValidateStages.cmake
execute_process(COMMAND ${STAGES} ${LIBRARY} ${OUTPUT}
                OUTPUT_VARIABLE files RESULT_VARIABLE result ERROR_VARIABLE problem)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot split ${LIBRARY}: ${problem}")
endif()
string(REPLACE "\n" ";" files "${files}")
set(failed 0)
foreach(file IN LISTS files)
  if(file STREQUAL "")
    continue()
  endif()
  execute_process(COMMAND ${GLSLANG} ${file} OUTPUT_VARIABLE log RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message("${file}:\n${log}")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()
if(failed GREATER 0)
  message(FATAL_ERROR "${failed} shader stage(s) of ${LIBRARY} do not validate")
endif()
