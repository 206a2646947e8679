package OK_No_As_Identifier is
   type Answer is (No, Yes);
   No_Count : constant := 0;
   function No (X : Integer) return Boolean;
end OK_No_As_Identifier;
