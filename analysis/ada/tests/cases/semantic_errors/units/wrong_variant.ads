with Shapes2; use Shapes2;
package Wrong_Variant is
   F : Figure := (K => Circle, Origin => (0, 0), Corner => (1, 1));
end Wrong_Variant;
