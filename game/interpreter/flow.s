| The statement loop and the flow statements.
|
| The statement loop runs one run of an instance: it pushes its own address as the return address of the
| coming handler, reads a code byte and jumps through the statement table; a handler ends the run by
| dropping that return address and returning, which lands in the scheduler.
|
| Branch offsets follow the statement's code: one byte, two bytes or three bytes, most significant first,
| read a byte at a time since the script PC (A3) may be odd; the three-byte form sign-extends its first
| byte into the upper word. A target is counted from the end of the offset field. The call stack lies
| below the instance's header: D4 is the offset of its top slot from A6; a push lowers D4 by 4 and stores
| a long there.

	at	0x4200a
R_04200a:
	pea	R_04200a(pc)
	moveq	#0,d0
	move.b	(a3)+,d0
	add.w	d0,d0
	move.w	0(a2,d0.w),d0
	jmp	0(a2,d0.w)

| Statements that do nothing.
	at	0x42022
R_042022:
	rts
R_042024:
	rts
R_042026:
	rts
R_042028:
	rts

| CALL: the address after the offset field, the next statement, is pushed on the call stack as the
| return address; then the jump.
	at	0x4202c
R_04202c:
	subq.w	#4,d4
	lea	1(a3),a0
	move.l	a0,0(a6,d4.w)
	bra.w	R_042064

	at	0x4203a
R_04203a:
	subq.w	#4,d4
	lea	2(a3),a0
	move.l	a0,0(a6,d4.w)
	bra.w	R_04206c

	at	0x4204e
R_04204e:
	subq.w	#4,d4
	lea	3(a3),a0
	move.l	a0,0(a6,d4.w)
	bra.w	R_042076

| JUMP: the three readers of a branch offset, which the other branches share; each leaves A3 on the
| branch target.
	at	0x42064
R_042064:
	move.b	(a3)+,d0
	ext.w	d0
	adda.w	d0,a3
	rts

R_04206c:
	move.b	(a3)+,d0
	lsl.w	#8,d0
	move.b	(a3)+,d0
	adda.w	d0,a3
	rts

R_042076:
	move.b	(a3)+,d0
	ext.w	d0
	swap	d0
	move.b	(a3)+,d0
	lsl.w	#8,d0
	move.b	(a3)+,d0
	adda.l	d0,a3
	rts

| INTERRUPT sends the main thread into an interrupt routine. The interrupt frame (int_frame) is a
| call-stack slot that keeps where the main thread was when the first INTERRUPT came; a further one cuts
| the stack back to that frame and keeps its address. From the main thread the jump is taken at once;
| from a section the main thread's own PC, stack and state are set, so that its next run starts the
| routine, and the section goes on.
R_042086:
	lea	1(a3),a1
	bsr.w	R_042064
	bra.b	E_042098

	at	0x42090
R_042090:
	lea	2(a3),a1
	bsr.w	R_04206c
| A1 the end of the offset field, A3 the target.
E_042098:
	tst.b	g_in_main_thread.l
	beq.b	2f
	move.w	INST_INT_FRAME(a6),d1
	bne.b	1f
	subq.w	#4,d4
	move.w	d4,INST_INT_FRAME(a6)
	move.l	a1,0(a6,d4.w)
	rts
1:	move.w	d1,d4
	rts
| From a section: the main thread's resume address goes into the frame, and its PC to the routine; the
| section goes on after the offset field.
2:	move.w	INST_INT_FRAME(a6),d1
	bne.b	3f
	move.w	INST_SP(a6),d1
	subq.w	#4,d1
	move.w	d1,INST_INT_FRAME(a6)
	move.l	INST_PC(a6),0(a6,d1.w)
3:	move.w	d1,INST_SP(a6)
	move.l	a3,INST_PC(a6)
	movea.l	a1,a3
	move.b	#1,INST_STATE(a6)		| running
	move.b	#1,INST_COUNTDOWN(a6)		| at its next turn
	rts

	at	0x42100
R_042100:
	lea	3(a3),a1
	bsr.w	R_042076
	bra.b	E_042098

| RETI: back to where the main thread was before the first INTERRUPT, and no interrupt frame any more.
| Without a frame it is a RETURN.
	at	0x4210e
R_04210e:
	move.w	INST_INT_FRAME(a6),d0
	beq.w	R_042152
	clr.w	INST_INT_FRAME(a6)
	tst.b	g_in_main_thread.l
	beq.b	1f
	movea.l	0(a6,d0.w),a3
	addq.w	#4,d0
	move.w	d0,d4
	rts
1:	move.l	0(a6,d0.w),INST_PC(a6)
	addq.w	#4,d0
	move.w	d0,INST_SP(a6)
	rts

| Statements that do nothing.
	at	0x42146
R_042146:
	rts
R_042148:
	rts
R_04214a:
	rts
R_04214c:
	rts
R_04214e:
	rts
R_042150:
	rts

| RETURN pops the return address. A section whose stack is back at its starting index has no frame of
| its own left: the section is finished and its run ends. A main thread's RETURN pops without a test.
R_042152:
	tst.b	g_in_main_thread.l
	bne.b	1f
	cmp.w	g_section_base.l,d4
	bge.w	R_04282e
1:	movea.l	0(a6,d4.w),a3
	cmp.w	INST_INT_FRAME(a6),d4
	bne.b	2f
	clr.w	INST_INT_FRAME(a6)		| the interrupt frame is popped
2:	addq.w	#4,d4
	rts

| DJNZ adds -1 to its destination and branches while the result is not zero. The destination follows
| the offset field; the offset is read from the field once the destination has been counted down.
	at	0x4217a
R_04217a:
	move.l	a3,g_loop_pc.l
	addq.l	#1,a3
	moveq	#-1,d7
	jsr	0x4231e
	beq.b	1f
	movea.l	g_loop_pc.l,a3
	bra.w	R_042064
1:	rts

	at	0x4219c
R_04219c:
	move.l	a3,g_loop_pc.l
	addq.l	#2,a3
	moveq	#-1,d7
	jsr	0x4231e
	beq.b	1f
	movea.l	g_loop_pc.l,a3
	bra.w	R_04206c
1:	rts

	at	0x421c0
R_0421c0:
	move.l	a3,g_loop_pc.l
	addq.l	#3,a3
	moveq	#-1,d7
	jsr	0x4231e
	beq.b	1f
	movea.l	g_loop_pc.l,a3
	bra.w	R_042076
1:	rts

| IFZ, IFNZ, IFEQ, IFNE: a branch when D7 is zero, not zero, equal to D6, not equal to D6 (words);
| otherwise the script goes on after the offset field.
	at	0x421ea
R_0421ea:
	tst.w	d7
	beq.w	R_042064
	addq.l	#1,a3
	rts

	at	0x421fc
R_0421fc:
	tst.w	d7
	beq.w	R_04206c
	addq.l	#2,a3
	rts

	at	0x42210
R_042210:
	tst.w	d7
	beq.w	R_042076
	addq.l	#3,a3
	rts

	at	0x4222a
R_04222a:
	tst.w	d7
	bne.w	R_042064
	addq.l	#1,a3
	rts

	at	0x4223c
R_04223c:
	tst.w	d7
	bne.w	R_04206c
	addq.l	#2,a3
	rts

	at	0x42250
R_042250:
	tst.w	d7
	bne.w	R_042076
	addq.l	#3,a3
	rts

	at	0x4226a
R_04226a:
	cmp.w	d6,d7
	beq.w	R_042064
	addq.l	#1,a3
	rts

	at	0x4227c
R_04227c:
	cmp.w	d6,d7
	beq.w	R_04206c
	addq.l	#2,a3
	rts

	at	0x42290
R_042290:
	cmp.w	d6,d7
	beq.w	R_042076
	addq.l	#3,a3
	rts

	at	0x422aa
R_0422aa:
	cmp.w	d6,d7
	bne.w	R_042064
	addq.l	#1,a3
	rts

	at	0x422bc
R_0422bc:
	cmp.w	d6,d7
	bne.w	R_04206c
	addq.l	#2,a3
	rts

	at	0x422d0
R_0422d0:
	cmp.w	d6,d7
	bne.w	R_042076
	addq.l	#3,a3
	rts
