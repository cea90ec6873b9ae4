# Run by ctest after the discovered tests of a program on the test databases are added
# (veskarin_add_test): a case of one engine (its name ends in /PostgreSQL, /MariaDB or /SQLite)
# takes that engine's lock only, so the cases of different engines run side by side; every
# other case takes all three locks and runs alone among them.  TESTS_LIST names the variable
# that holds the program's test names.
foreach(test IN LISTS ${TESTS_LIST})
  if(test MATCHES "/(PostgreSQL|MariaDB|SQLite)(  #|$)")
    set(locks test_db_${CMAKE_MATCH_1})
  else()
    set(locks test_db_PostgreSQL test_db_MariaDB test_db_SQLite)
  endif()
  set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK "${locks}")
endforeach()
