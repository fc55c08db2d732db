# Run by ctest: the game's shared library holds none of the test backends
# (the recording audio, the harness, the in-process host) and does hold the
# null audio backend it plays through, so a stripped or empty library fails
# instead of passing.
#   cmake -DNM=nm -DLIBRARY=libdino_jni.so -P LibrarySymbols.cmake
execute_process(COMMAND ${NM} -C ${LIBRARY} OUTPUT_VARIABLE symbols ERROR_VARIABLE error RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} -C ${LIBRARY} failed (${rc}): ${error}")
endif()
foreach(kept IN ITEMS "platform::NullAudio::" "platform::NullAudioEngine" "platform::JniHost::")
  string(FIND "${symbols}" "${kept}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${LIBRARY} has no ${kept} symbol: stripped, or not the game's library")
  endif()
endforeach()
set(found "")
foreach(forbidden IN ITEMS "platform::RecordingAudio" "platform::AudioRecorder" "platform::AudioEvent"
                           "platform::Harness" "platform::InProcessHost" "demo::")
  string(FIND "${symbols}" "${forbidden}" at)
  if(NOT at EQUAL -1)
    list(APPEND found ${forbidden})
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "${LIBRARY} holds ${found}")
endif()
message(STATUS "${LIBRARY}: no test backend, the null audio backend in place")
