# Empty dependencies file for test_dissectors.
# This may be replaced when dependencies are built.
