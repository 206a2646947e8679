with Beta;
package body Alpha is
   function Name return String is
   begin
      return Beta.Tag & Gamma.Id;
   end Name;
end Alpha;
