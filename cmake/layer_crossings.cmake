# Headers of a higher layer that the product's libraries still include, for the includes
# tests/core/include_layers_allowed.txt lists.  A line here goes with its entries there (the
# include test fails on a header granted here that no entry of the library's files includes);
# with that list empty, this file is empty too.
