pragma Ada_95;
with Ada.Text_IO;
generic
   type Element is private;
package Stacks is
   procedure Push (E : Element);
   function Pop return Element;
private
   type Node;
   type Link is access Node;
   type Node is record
      Value : Element;
      Next  : Link;
   end record;
end Stacks;

package body Stacks is
   Top : Link;
   procedure Push (E : Element) is
   begin
      Top := new Node'(E, Top);
   end Push;
   function Pop return Element is
      R : constant Element := Top.Value;
   begin
      Top := Top.Next;
      return R;
   end Pop;
end Stacks;

with Stacks;
package Int_Stacks is new Stacks (Integer);

function Twice (X : Integer) return Integer is
begin
   return 2 * X;
end Twice;

package Shapes is
   type Shape is abstract tagged null record;
   function Area (S : Shape) return Float is abstract;
   protected type Counter is
      procedure Incr;
      entry Wait;
   private
      N : Natural := 0;
   end Counter;
   task type Worker is
      entry Start (Id : Integer);
   end Worker;
end Shapes;

package body Shapes is
   protected body Counter is
      procedure Incr is begin N := N + 1; end Incr;
      entry Wait when N > 0 is begin N := N - 1; end Wait;
   end Counter;
   task body Worker is separate;
end Shapes;

separate (Shapes)
task body Worker is
begin
   accept Start (Id : Integer) do
      null;
   end Start;
end Worker;
-- the end
