file(REMOVE_RECURSE
  "libbtd_test_support.a"
)
