# What a teacher would write instead of pairstat-report --table: R over the
# same files. Reads the names (one a line) from the file given and prints a
# row for each: name, mean x, mean y, Rxy, a1, a0.
names <- readLines(commandArgs(trailingOnly = TRUE)[1])
rows <- character(length(names))
for (i in seq_along(names)) {
  lines <- readLines(names[i])
  x <- as.numeric(lines[2:51])
  y <- as.numeric(lines[53:102])
  fit <- coef(lm(y ~ x))
  rows[i] <- paste(names[i], format(mean(x), digits = 17), format(mean(y), digits = 17),
                   format(cor(x, y), digits = 17), format(fit[[2]], digits = 17), format(fit[[1]], digits = 17),
                   sep = "\t")
}
writeLines(rows)
