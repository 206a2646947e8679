with Gamma;
package Alpha is
   function Name return String;
end Alpha;
