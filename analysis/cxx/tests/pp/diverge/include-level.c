/* __INCLUDE_LEVEL__ counts the analysed text that includes the file under
   analysis, so the file itself is at level 1 (gcc: 0). */
__INCLUDE_LEVEL__
