# Conversions between a field's text and a number: table tests and randomised model checks.
spherebox_test(number_text_test SOURCES number_text_test.cpp number_text_property_test.cpp
  LIBS platform_core)
