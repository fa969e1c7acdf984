// Supplies the 1 that LowValue in Low.cpp builds on.
int HighValue() { return 1; }
