# Time against the number of files for the install and the removal, ours and the
# reference on the same axes. Called by bench/run with data= (its growth table) and out=.
set terminal pngcairo size 900,520 font "Sans,10"
set output out
set title "Install and one-edition removal as the package grows (medians)"
set xlabel "files in the package (200 and 2,000 files: 100 kB each; 20,000 files: 10 kB each)"
set ylabel "seconds"
set logscale xy
set xtics ("200" 200, "2,000" 2000, "20,000" 20000)
set key top left
set grid
plot data using 1:3 with linespoints lw 2 pt 7 title "install (xcopy)", \
     data using 1:4 with linespoints lw 2 pt 6 dt 2 title "cp -r", \
     data using 1:5 with linespoints lw 2 pt 5 title "removal (rd /s /q)", \
     data using 1:6 with linespoints lw 2 pt 4 dt 2 title "rm -rf"
