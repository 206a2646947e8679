/* Justifications: counted ranges are used once, "all" ranges excuse every
   violation of their lines, an unknown rule excuses nothing. */
void f(int x)
{
#pragma dravo crc_justify(CRC_140_20, 2, "one of the next two lines")
  x + 1;
  x + 2;
  x + 3;
#pragma dravo crc_justify_all(CRC_140_20, 1, "all of them")
  x + 4; x + 5;
  x + 6;
#pragma dravo crc_justify("CRC_140_20", "this line and the next")
  x + 7;
  x + 8;
#pragma dravo crc_justify(NO_SUCH_RULE, 5, "unknown")
  x + 9;
#pragma dravo crc_justifyX(CRC_140_20, 5, "not a keyword")
  x + 10;
}
