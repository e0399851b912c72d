| The items that give an expression its structure: PUSH and RECALL for parentheses (through the
| evaluation stack), EXPR and ENDEXPR for a group of items that counts as one operand.

| $40 PUSH: D7's low word onto the evaluation stack.
	at	0x46788
R_046788:
|@ check check_eval_push
	move.w	d7,-(a4)
	rts

| $36 RECALL: D7 := D6, and D6 := the word popped: after an operator has moved a parenthesised value to
| D6, the value saved by PUSH becomes the left operand and the parenthesised one the right.
R_04678c:
	move.w	d6,d7
|@ check check_eval_pop
	move.w	(a4)+,d6
	rts

| $38 EXPR: evaluates items until ENDEXPR takes this loop's return address away.
R_046792:
	bsr.w	R_045eba
	bra.b	R_046792

| $3A ENDEXPR, as an item and as a destination: drops the return address on top of the stack and returns
| through the next one, which ends the innermost group (or, as a destination, the statement or the run
| that entered the store or add entry).
R_046798:
	addq.l	#4,a7
	rts
