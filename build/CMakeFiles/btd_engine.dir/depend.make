# Empty dependencies file for btd_engine.
# This may be replaced when dependencies are built.
