--  A counter whose body holds the harness as a separate procedure.
package Counter is
   Total : Integer := 0;
   Step  : Integer := 1;
   procedure Add;
   procedure Dravo_Test;
end Counter;
