# Empty dependencies file for btdissect.
# This may be replaced when dependencies are built.
