package P is
end P;
package body P is
end P;
