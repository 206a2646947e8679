# 1 "ms.c"
#pragma dravo "microsoft#_asm"
#pragma dravo "microsoft#seh"
int filter(int code);
int guarded(int x)
{
  __try {
    x = x / (x - 1);
    if (x > 2) __leave;
  }
  __except (filter(
      x)) {
    x = -1;
  }
  __try { x++; } __finally { x--; }
  __try { x++; } __except (1) { } __finally { }
  _asm mov eax, x
  _asm { mov eax, 1
         add eax, 2 }
  { _asm nop }
  return x;
}
