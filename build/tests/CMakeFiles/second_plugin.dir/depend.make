# Empty dependencies file for second_plugin.
# This may be replaced when dependencies are built.
