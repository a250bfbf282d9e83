# The Program Files variables of the wine tests' small environment, early in it as in the
# sorted environment block of Windows: the utility scans only the block's first 28 entries
# for one that holds a "\Program Files\" folder. CommonProgramW6432 is there as 64-bit
# Windows gives it to every process: the 32-bit wine moves ProgramFiles and
# CommonProgramFiles to the end of a 32-bit program's block (entries 39 and 40 of the
# tests' block), past those 28, and leaves this one early.
program_files_environment=('CommonProgramFiles=C:\Program Files\Common Files'
  'CommonProgramW6432=C:\Program Files\Common Files' 'ProgramFiles=C:\Program Files')
