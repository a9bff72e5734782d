# Empty compiler generated dependencies file for btdissect.
# This may be replaced when dependencies are built.
