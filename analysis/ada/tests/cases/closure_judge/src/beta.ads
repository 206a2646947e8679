package Beta is
   Tag : constant String := "b";
end Beta;
