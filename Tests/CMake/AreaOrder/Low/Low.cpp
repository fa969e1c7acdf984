// LowValue returns 2, calling HighValue, which High.cpp defines.
int HighValue();
int LowValue() { return HighValue() + 1; }
