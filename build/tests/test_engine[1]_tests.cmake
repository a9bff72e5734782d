add_test([=[EngineSmoke.DemultiplexerColumnsAndItems]=]  /work/main/build/tests/test_engine [==[--gtest_filter=EngineSmoke.DemultiplexerColumnsAndItems]==] --gtest_also_run_disabled_tests)
set_tests_properties([=[EngineSmoke.DemultiplexerColumnsAndItems]=]  PROPERTIES WORKING_DIRECTORY /work/main/build/tests SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \]]==] TIMEOUT 300)
set(  test_engine_TESTS EngineSmoke.DemultiplexerColumnsAndItems)
