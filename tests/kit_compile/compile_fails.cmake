# Compiles snippets.cpp with -DCASE=N; case 0 must compile, every other case must fail with the rule
# EXPECT names in the compiler's messages.
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I ${SOURCE_DIR} -DCASE=${CASE} ${SNIPPETS}
  RESULT_VARIABLE result ERROR_VARIABLE messages OUTPUT_VARIABLE out)
if(CASE EQUAL 0)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the in-range lines do not compile:\n${messages}")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "case ${CASE} compiled, but must not (${EXPECT})")
  endif()
  string(FIND "${messages}" "${EXPECT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "case ${CASE} failed without naming \"${EXPECT}\":\n${messages}")
  endif()
endif()
