/* Heating zones: a sample for the editor's tests
   and its screenshot. */
#include <stdio.h>

static int zones[4] = { 0x10, 20, 30, 40 };

int average(const int *values, int count)
{
    int sum = 0; // running total
    for (int i = 0; i < count; ++i)
        sum += values[i];
    return count ? sum / count : 0;
}

int main(void)
{
    printf("average: %d (\"zones\")\n", average(zones, 4)));
    return 0;
}
