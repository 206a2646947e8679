procedure Types (A, B : Boolean) is
   type Shape (Round : Boolean := A and then B) is record
      Closed : Boolean := A or else B;
      case Round is
         when True => Radius : Boolean := A and then not B;
         when False => Sides : Integer := 4;
      end case;
   end record;
   type Base is tagged record
      Ready : Boolean := A;
   end record;
   type Child is new Base with record
      Set : Boolean := B and then A;
   end record;
   S : Shape;
   C : Child;
begin
   S.Closed := C.Set;
end Types;
