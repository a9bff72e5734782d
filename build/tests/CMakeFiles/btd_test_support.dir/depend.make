# Empty dependencies file for btd_test_support.
# This may be replaced when dependencies are built.
