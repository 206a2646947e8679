enum E { A, B };
enum E e = 3;
enum E k = B;
