/* GNU forms that gcc -E leaves in sources: __extension__, attributes,
   asm, typeof, statement expressions, builtins, label addresses, case
   ranges, the ?: with an omitted operand, _Static_assert. */
#include <stddef.h>
#include <stdarg.h>

__extension__ typedef long long int64_like;
typedef struct __attribute__((packed)) packed { char c; int i; } packed_t;
struct __attribute__((aligned(16))) aligned { int a; } __attribute__((unused));
_Static_assert(sizeof(int) >= 2, "int too small");
extern int renamed(int) __asm__("renamed_symbol") __attribute__((nothrow));
static int unused_variable __attribute__((unused)) = 3;
__thread int thread_local_counter;
_Alignas(8) char aligned_buffer[16];
_Bool boolean_flag;
__int128 wide;
_Complex double complex_value;

__attribute__((noinline)) static int attributed(int x __attribute__((unused)), int y) {
  __label__ local_label;
  typeof(x) copy = x;
  __typeof__(y) *pointer = &y;
  int z = ({ int t = copy; t + *pointer; });
  int max = __extension__ ({ __typeof__(z) a_ = z, b_ = 2; a_ > b_ ? a_ : b_; });
  __asm__ __volatile__("" ::: "memory");
  asm("nop");
  size_t offset = offsetof(packed_t, i);
  int elvis = z ?: max;
  void *label_address = &&local_label;
  (void)label_address;
local_label:
  switch (elvis) {
    case 0 ... 9:
      return (int)offset + elvis;
    default:
      break;
  }
  _Static_assert(1, "in a block");
  return __builtin_expect(max, 0) + __alignof__(packed_t) + (int)sizeof(int64_like);
}

static int sum(int count, ...) {
  va_list args;
  va_start(args, count);
  int total = 0;
  for (int i = 0; i < count; i++)
    total += va_arg(args, int);
  va_end(args);
  return total;
}

int main(void) {
  int vector_like[4] = { [0 ... 3] = 1 };
  return attributed(1, 2) * 0 + sum(2, vector_like[0], vector_like[3]) * 0 +
         (int)__builtin_types_compatible_p(int, long) + __builtin_offsetof(struct aligned, a);
}
