# Runs a benchmark's agreement check and fails unless the benchmark ends
# well and prints each of the lines ATTESI ("figure value", "|" between
# them). PROGRAMMA is the benchmark; the test gives VESKO_BENCH_RIGHE.
execute_process(COMMAND "${PROGRAMMA}" RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE errori)
message("${uscita}${errori}")
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "${PROGRAMMA} ended with ${esito}")
endif()
string(REPLACE "|" ";" attesi "${ATTESI}")
foreach(riga IN LISTS attesi)
  string(REGEX MATCH "(^|\n)${riga}\n" trovata "${uscita}")
  if(NOT trovata)
    message(FATAL_ERROR "${PROGRAMMA} did not print \"${riga}\"")
  endif()
endforeach()
