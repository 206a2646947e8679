-- a package and its procedure
package Foo is
   procedure P;
end Foo;
