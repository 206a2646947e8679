package First_Of_Two is
   X : Integer := 1;
   procedure P;
end First_Of_Two;
package Second_Of_Two is
   procedure Q;
end Second_Of_Two;
