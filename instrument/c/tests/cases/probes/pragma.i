# 1 "p.c"
void record(int);
void f(void)
{
#pragma dravo dvc_insert record(@RELFLINE);
#pragma dravo dvt_insert record(0);
}
